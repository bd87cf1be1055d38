// decoder.js: the page's worker that turns pictures into pixels, off the page's thread (page.js,
// pixelsIn). Asked {n, blob, options}, it decodes the picture as createImageBitmap does with those
// options, and answers {n, width, height, data}: the pixels as R, G, B, A bytes, the buffer handed
// over, not copied; {n, failed: true} for bytes that are no picture it can decode; and
// {n, unsupported: true} if it cannot read pixels back here (a browser without a 2D context for
// workers), where the page does the work itself.
'use strict';

self.onmessage = async (event) => {
  const {n, blob, options} = event.data;
  let bitmap;
  try {
    bitmap = await createImageBitmap(blob, options);
  } catch (e) {
    self.postMessage({n, failed: true});
    return;
  }
  let context = null;
  try {
    context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d', {willReadFrequently: true});
  } catch (e) {
    context = null;
  }
  if (!context) {
    bitmap.close();
    self.postMessage({n, unsupported: true});
    return;
  }
  context.drawImage(bitmap, 0, 0);
  bitmap.close();
  const pixels = context.getImageData(0, 0, context.canvas.width, context.canvas.height);
  self.postMessage({n, width: pixels.width, height: pixels.height, data: pixels.data.buffer},
                   [pixels.data.buffer]);
};
