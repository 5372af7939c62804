// What Phaser 3 makes of an export, in a HEADLESS game under Node: every frame as its texture
// keeps it, in the pictures' pixels, and every animation as its animation manager holds it, each
// frame with its duration, and whether it goes back and forth (yoyo), printed as JSON, as
// read-pixi.mjs prints them. By default through the README's own example (phaser-example.mjs:
// the multi-atlas loader); --atlas loads a page as `load.atlas` does, --hash hands it to the JSON
// hash parser itself, and --aseprite loads the aseprite layout as Phaser loads Aseprite's files,
// with createFromAseprite.
// Usage: node read-phaser.mjs FOLDER NAME.json [--atlas|--hash|--aseprite]
import { basename, dirname } from 'node:path';
import { pathToFileURL } from 'node:url';
import { phaserInNode } from './phaser-in-node.mjs';
import { createAnimations, preloadFigures } from './phaser-example.mjs';

const [folder, atlas, layout] = process.argv.slice(2);
const aseprite = layout === '--aseprite';
const picture = atlas.replace(/\.json$/, '.png');
// The game's page stands beside FOLDER, so that the atlas is loaded from a folder, as a game does.
const Phaser = await phaserInNode(pathToFileURL(dirname(folder) + '/').href);
const atlasFolder = basename(folder) + '/';

function reading(scene) {
    const texture = scene.textures.get('figure');
    const frames = {};
    for (const name of texture.getFrameNames()) {
        const frame = texture.get(name);
        frames[name] = {
            image: texture.source[frame.sourceIndex].image.src.split('/').pop(),
            frame: { x: frame.cutX, y: frame.cutY, w: frame.cutWidth, h: frame.cutHeight },
            trim: frame.trimmed
                ? { x: frame.data.spriteSourceSize.x, y: frame.data.spriteSourceSize.y, w: frame.cutWidth, h: frame.cutHeight }
                : { x: 0, y: 0, w: frame.cutWidth, h: frame.cutHeight },
            size: { w: frame.realWidth, h: frame.realHeight },
            // What a Sprite of the frame is sized to, in the game's units.
            shown: { w: scene.add.sprite(0, 0, 'figure', name).width, h: scene.add.sprite(0, 0, 'figure', name).height },
            pivot: frame.customPivot ? { x: frame.pivotX, y: frame.pivotY } : null,
        };
    }
    const animations = {};
    // Which animations play their frames forward and then back again, as Phaser plays a ping-pong.
    const yoyo = {};
    for (const name of scene.anims.anims.keys()) {
        const animation = scene.anims.get(name);
        animations[name] = animation.frames.map((frame) => ({ frame: frame.textureFrame, milliseconds: frame.duration }));
        yoyo[name] = animation.yoyo;
    }
    return { frames, animations, yoyo };
}

const game = new Phaser.Game({
    type: Phaser.HEADLESS,
    width: 64,
    height: 64,
    banner: false,
    audio: { noAudio: true },
    loader: { imageLoadType: 'HTMLImageElement' },
    scene: {
        preload() {
            this.load.on('loaderror', (file) => {
                process.stderr.write(`cannot load ${file.src}\n`);
                process.exit(1);
            });
            if (aseprite) {
                this.load.aseprite('figure', atlasFolder + picture, atlasFolder + atlas);
            } else if (layout === '--atlas') {
                this.load.atlas('figure', atlasFolder + picture, atlasFolder + atlas);
            } else if (layout === '--hash') {
                this.load.image('page', atlasFolder + picture);
                this.load.json('description', atlasFolder + atlas);
            } else {
                preloadFigures(this, 'figure', atlasFolder, atlasFolder + atlas);
            }
        },
        create() {
            if (layout === '--hash') {
                this.textures.addAtlasJSONHash('figure', this.textures.get('page').getSourceImage(),
                                               this.cache.json.get('description'));
            }
            if (aseprite) {
                this.anims.createFromAseprite('figure');
            } else {
                createAnimations(this, 'figure');
            }
            process.stdout.write(JSON.stringify(reading(this)));
            game.destroy(true);
            process.exit(0);
        },
    },
});
