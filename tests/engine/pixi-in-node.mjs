// PixiJS 8's loader under Node, as the tests run it, with the few things a browser gives it stood
// in for: a navigator, a fetch of files, and pictures that take their size from a PNG's header
// (Node decodes none, and the loader needs no pixels to lay out the frames).
// Usage: await pixiInNode(folderUrl) before Assets.load('NAME.json').
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import { Assets, DOMAdapter } from 'pixi.js';

export async function pixiInNode(baseUrl) {
    globalThis.navigator ??= { userAgent: 'node', gpu: undefined };
    DOMAdapter.set({
        createCanvas: () => ({ getContext: () => null }),
        getCanvasRenderingContext2D: () => class {},
        getWebGLRenderingContext: () => class {},
        getNavigator: () => globalThis.navigator,
        getBaseUrl: () => baseUrl,
        getFontFaceSet: () => null,
        fetch: async (url) => {
            try {
                return new Response(await readFile(fileURLToPath(new URL(url, baseUrl))));
            } catch {
                return new Response(null, { status: 404, statusText: 'no such file' });
            }
        },
        parseXML: () => null,
    });
    globalThis.createImageBitmap = async (blob) => {
        const header = Buffer.from(await blob.arrayBuffer());
        if (header.length < 24 || header.toString('latin1', 12, 16) !== 'IHDR') {
            throw new Error('not a PNG');
        }
        return { width: header.readUInt32BE(16), height: header.readUInt32BE(20), close() {} };
    };
    await Assets.init({ basePath: baseUrl, skipDetections: true, preferences: { preferWorkers: false } });
}
