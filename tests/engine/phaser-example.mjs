// In a scene's preload: the atlas of partsprite-tool export under `key`, its NAME.json at `atlas`
// and its pictures (every page it lists) in `folder`.
export function preloadFigures(scene, key, folder, atlas) {
    scene.load.multiatlas(key, atlas, folder);
}

// In its create: every animation of the atlas, looping, each frame shown for its duration.
export function createAnimations(scene, key) {
    const texture = scene.textures.get(key);
    for (const [name, shown] of Object.entries(texture.customData.animations)) {
        scene.anims.create({
            key: name,
            repeat: -1,
            frames: shown.map((frame) => ({ key, frame, duration: texture.get(frame).customData.duration })),
        });
    }
}
