# Writes the page's folder SITE from the built files in STAGE: every file but
# the page and its manifest goes to SITE/assets under a name that carries a
# digest of its contents (app.0123456789.js), and the files that name it are
# rewritten to match, so that a browser never mixes an old file with a new
# one and a host may let browsers keep those files for good. The module goes
# into the page itself, as hexadecimal digits in the element that names it:
# the page cannot work without it, and so it arrives in the page's own first
# response (hexadecimal digits compress to about the module's own compressed
# size; base64 would not). Then the service worker from TEMPLATE, listing the
# files, and the hosts' headers file HEADERS.
#   cmake -DSTAGE=... -DSITE=... -DTEMPLATE=sw.js.in -DHEADERS=_headers -P site.cmake
cmake_minimum_required(VERSION 3.25)
set(kFixed index.html manifest.webmanifest)
set(kInPage quilora.wasm)
file(GLOB names RELATIVE ${STAGE} ${STAGE}/*)
list(REMOVE_ITEM names ${kFixed} ${kInPage})
# Files that name others are named last, once the names they hold are final.
set(leaves ${names})
list(FILTER leaves EXCLUDE REGEX "\\.(js|css)$")
set(referring ${names})
list(FILTER referring INCLUDE REGEX "\\.(js|css)$")
list(SORT leaves)
list(SORT referring)

file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE}/assets)
set(renames "")
function(rewritten name out)
  file(READ ${STAGE}/${name} text)
  foreach(pair ${renames})
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 from)
    list(GET pair 1 to)
    string(REPLACE "${from}" "${to}" text "${text}")
  endforeach()
  file(WRITE ${out} "${text}")
endfunction()

set(digests "")
foreach(name ${leaves} ${referring})
  set(source ${STAGE}/${name})
  if(name IN_LIST referring)
    rewritten(${name} ${SITE}/${name}.tmp)
    set(source ${SITE}/${name}.tmp)
  endif()
  file(SHA256 ${source} digest)
  string(SUBSTRING ${digest} 0 10 digest)
  string(REGEX REPLACE "^(.*)(\\.[^.]+)$" "assets/\\1.${digest}\\2" hashed ${name})
  file(COPY_FILE ${source} ${SITE}/${hashed})
  file(REMOVE ${SITE}/${name}.tmp)
  list(APPEND renames "${name}=${hashed}")
  string(APPEND digests "${hashed}\n")
endforeach()

set(listed "")
foreach(name ${kFixed})
  rewritten(${name} ${SITE}/${name})
endforeach()
foreach(name ${kInPage})
  file(READ ${STAGE}/${name} hex HEX)
  file(READ ${SITE}/index.html page)
  set(element ">${name}</template>")
  string(FIND "${page}" "${element}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no element for ${name}")
  endif()
  string(REPLACE "${element}" ">${hex}</template>" page "${page}")
  file(WRITE ${SITE}/index.html "${page}")
endforeach()
foreach(name ${kFixed})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND digests "${name} ${digest}\n")
endforeach()
foreach(pair ${renames})
  string(REGEX REPLACE "^.*=" "" hashed ${pair})
  string(APPEND listed "${listed_sep}'./${hashed}'")
  set(listed_sep ", ")
endforeach()

# The cache's name changes whenever any file does.
string(SHA256 QUILORA_SITE_HASH "${digests}")
string(SUBSTRING ${QUILORA_SITE_HASH} 0 16 QUILORA_SITE_HASH)
set(QUILORA_SITE_FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
file(COPY_FILE ${HEADERS} ${SITE}/_headers)
