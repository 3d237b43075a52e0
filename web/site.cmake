# Writes the page's folder SITE from the built files in STAGE: every file but
# the page and its manifest goes to SITE/assets under a name that carries a
# digest of its contents (app.0123456789.js), and the files that name it are
# rewritten to match, so that a browser never mixes an old file with a new
# one and a host may let browsers keep those files for good. Then the service
# worker from TEMPLATE, listing the files, and the hosts' headers file HEADERS.
#   cmake -DSTAGE=... -DSITE=... -DTEMPLATE=sw.js.in -DHEADERS=_headers -P site.cmake
cmake_minimum_required(VERSION 3.25)
set(kFixed index.html manifest.webmanifest)
file(GLOB names RELATIVE ${STAGE} ${STAGE}/*)
list(REMOVE_ITEM names ${kFixed})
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
