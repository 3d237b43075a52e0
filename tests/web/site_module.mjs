// The page's module, which the page carries inside itself as hexadecimal
// digits (web/site.cmake): its bytes, and the page with other bytes in their
// place.
const kElement = /(<template id="module">)([0-9a-f]*)(<\/template>)/;

export function moduleOf(html) {
  const found = kElement.exec(html);
  if (!found || !found[2]) throw new Error('the page carries no module');
  return Buffer.from(found[2], 'hex');
}

export function withModule(html, bytes) {
  moduleOf(html);
  return html.replace(kElement, (_, open, __, close) => `${open}${Buffer.from(bytes).toString('hex')}${close}`);
}
