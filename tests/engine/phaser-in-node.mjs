// Phaser 3 under Node, as the tests run it: jsdom gives it a window and a document, and the few
// things jsdom leaves out are stood in for here, small and blind: a 2D context that draws nothing
// (Phaser only asks it about the browser's canvas at start), and pictures that take their size
// from a PNG's header (jsdom decodes none). A HEADLESS game needs no more: its loader reads the
// JSON through jsdom's XMLHttpRequest from file: URLs and its pictures through the stand-in.
// Usage: const Phaser = await phaserInNode(); then new Phaser.Game({ type: Phaser.HEADLESS, ... })
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { JSDOM } from 'jsdom';

// The width and height that a PNG's IHDR chunk gives, from its first 24 bytes.
function pngSize(bytes) {
    const view = Buffer.from(bytes);
    if (view.length < 24 || view.toString('latin1', 12, 16) !== 'IHDR') {
        return null;
    }
    return { width: view.readUInt32BE(16), height: view.readUInt32BE(20) };
}

function bytesOf(url) {
    if (url.startsWith('data:')) {
        return Buffer.from(url.slice(url.indexOf(',') + 1), 'base64');
    }
    return readFileSync(url.startsWith('file:') ? fileURLToPath(url) : url);
}

export async function phaserInNode(baseURL) {
    const dom = new JSDOM('<!doctype html><html><body></body></html>', { pretendToBeVisual: true, url: baseURL });
    const window = dom.window;
    window.HTMLCanvasElement.prototype.getContext = function () {
        const context = { canvas: this };
        return new Proxy(context, {
            get(target, key) {
                if (key in target) {
                    return target[key];
                }
                if (key === 'getImageData' || key === 'createImageData') {
                    return (x, y, w = 1, h = 1) => ({ width: w, height: h, data: new Uint8ClampedArray(4 * w * h) });
                }
                if (key === 'measureText') {
                    return () => ({ width: 0 });
                }
                return () => {};
            },
        });
    };
    // A picture is "loaded" once its header is read, with the size it gives, or fails.
    const image = window.HTMLImageElement.prototype;
    Object.defineProperty(image, 'src', {
        get() {
            return this._standInSource ?? '';
        },
        set(url) {
            this._standInSource = url;
            setTimeout(() => {
                let size = null;
                try {
                    size = pngSize(bytesOf(new window.URL(url, window.location.href).href));
                } catch {
                    size = null;
                }
                if (size === null) {
                    this.onerror?.(new window.Event('error'));
                    return;
                }
                this._standInSize = size;
                this.onload?.(new window.Event('load'));
            }, 0);
        },
    });
    for (const [name, key] of [['naturalWidth', 'width'], ['naturalHeight', 'height'], ['width', 'width'], ['height', 'height']]) {
        Object.defineProperty(image, name, { get() { return this._standInSize?.[key] ?? 0; }, set() {} });
    }
    Object.defineProperty(image, 'complete', { get() { return this._standInSize !== undefined; } });
    for (const name of ['window', 'document', 'navigator', 'Image', 'HTMLCanvasElement', 'HTMLImageElement',
                        'HTMLVideoElement', 'XMLHttpRequest', 'Element', 'screen', 'location']) {
        Object.defineProperty(globalThis, name, { value: window[name], configurable: true, writable: true });
    }
    window.focus = () => {};
    const Phaser = await import('phaser/dist/phaser.esm.js');
    return Phaser;
}
