// floor.js: the floor pages' one script: the photograph fetched and decoded into a canvas of the
// window's client size at the screen's density, and a modal <dialog> with the first greeting
// opened over it, marked when the first frame with the dialog open has been painted, as the
// page marks its own (puzzle-first-box-painted). With data-floor="blank" on <html>, the canvas
// stays blank and nothing is fetched: the least any page that opens a dialog pays.
(async function() {
  var blank = document.documentElement.dataset.floor === 'blank';
  var canvas = document.createElement('canvas');
  canvas.width = Math.round(1135 * devicePixelRatio);
  canvas.height = Math.round(512 * devicePixelRatio);
  canvas.style.width = '1135px';
  canvas.style.height = '512px';
  document.body.append(canvas);
  var context = canvas.getContext('2d');
  if (blank) {
    context.fillStyle = '#f0f0f0';
    context.fillRect(0, 0, canvas.width, canvas.height);
  } else {
    var photo = await createImageBitmap(await (await fetch('photo.jpg')).blob());
    context.drawImage(photo, 0, 0, photo.width * devicePixelRatio, photo.height * devicePixelRatio);
  }
  var dialog = document.createElement('dialog');
  dialog.textContent = '蒼嶺学舎の正面玄関の写真です';
  document.body.append(dialog);
  dialog.showModal();
  performance.mark('puzzle-first-box');
  requestAnimationFrame(function() {
    requestAnimationFrame(function() { performance.mark('puzzle-first-box-painted'); });
  });
})();
