"""The particle effects: emitter property lists, each with its own texture beside it."""
from . import draw

ADDITIVE = (770, 1)
ALPHA = (770, 771)


def dot(colour, soft=True):
    def paint(ctx, w, h):
        if soft:
            ctx.set_source(draw.rgrad(w / 2, h / 2, w / 2, [(0, (1, 1, 1, 1)), (0.4, colour + (0.9,)), (1, colour + (0,))]))
            ctx.paint()
        else:
            draw.ellipse(ctx, w / 2, h / 2, w * 0.4, h * 0.4)
            draw.fill_stroke(ctx, colour + (0.25,), (1, 1, 1, 0.9), 2)
            draw.ellipse(ctx, w * 0.38, h * 0.36, w * 0.1, h * 0.08)
            draw.rgba(ctx, (1, 1, 1, 0.9))
            ctx.fill()
    return draw.render(32, 32, paint)


def star_texture(colour):
    def paint(ctx, w, h):
        draw.star(ctx, w / 2, h / 2, w * 0.48, w * 0.2)
        ctx.set_source(draw.rgrad(w / 2, h / 2, w / 2, [(0, (1, 1, 1, 1)), (1, colour + (0.9,))]))
        ctx.fill()
    return draw.render(32, 32, paint)


def emitter(texture, duration, count, life, speed, angle=90.0, angle_var=360.0, size=(24, 8), colour=(1, 1, 1),
            end_colour=None, gravity=(0.0, 0.0), spread=(0.0, 0.0), blend=ADDITIVE, rate=None):
    end_colour = end_colour or colour
    d = {"emitterType": 0, "duration": float(duration), "maxParticles": count, "angle": float(angle),
         "angleVariance": float(angle_var), "speed": float(speed), "speedVariance": float(speed) * 0.3,
         "gravityx": float(gravity[0]), "gravityy": float(gravity[1]), "particleLifespan": float(life),
         "particleLifespanVariance": float(life) * 0.25, "startParticleSize": float(size[0]),
         "startParticleSizeVariance": float(size[0]) * 0.3, "finishParticleSize": float(size[1]),
         "finishParticleSizeVariance": 0.0, "sourcePositionVariancex": float(spread[0]),
         "sourcePositionVariancey": float(spread[1]), "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
         "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
         "blendFuncSource": blend[0], "blendFuncDestination": blend[1], "textureFileName": texture}
    for prefix, c, a in (("startColor", colour, 1.0), ("finishColor", end_colour, 0.0)):
        d[prefix + "Red"], d[prefix + "Green"], d[prefix + "Blue"], d[prefix + "Alpha"] = float(c[0]), float(c[1]), float(c[2]), a
        d[prefix + "VarianceRed"] = d[prefix + "VarianceGreen"] = d[prefix + "VarianceBlue"] = 0.0
        d[prefix + "VarianceAlpha"] = 0.0
    if rate is not None:
        d["emissionRate"] = float(rate)
    return d


EFFECTS = {
    "LoadingLayer/manyBubblesParticle.plist": (
        "bubble.png", lambda: dot((0.6, 0.9, 1.0), soft=False),
        dict(duration=-1, count=30, life=4.0, speed=40, angle=90, angle_var=10, size=(18, 26),
             colour=(0.8, 0.95, 1.0), spread=(20, 0), blend=ALPHA)),
    "UI/boomingEffects/ExplodingRing.plist": (
        "ring_spark.png", lambda: dot((1.0, 0.8, 0.3)),
        dict(duration=0.2, count=120, life=0.6, speed=320, size=(28, 4), colour=(1.0, 0.85, 0.4), end_colour=(1.0, 0.3, 0.1))),
    "UI/boomingEffects/ExplodingRing3.plist": (
        "ring_spark3.png", lambda: dot((0.4, 1.0, 0.6)),
        dict(duration=0.2, count=90, life=0.5, speed=260, size=(24, 4), colour=(0.5, 1.0, 0.6), end_colour=(0.1, 0.6, 1.0))),
    "UI/boomingEffects/ExplodingRing4.plist": (
        "ring_spark4.png", lambda: dot((0.5, 0.8, 1.0)),
        dict(duration=0.15, count=50, life=0.4, speed=180, size=(18, 2), colour=(0.7, 0.9, 1.0), end_colour=(0.2, 0.5, 1.0))),
    "UI/boomingEffects/ExplodingRing8.plist": (
        "ring_spark8.png", lambda: dot((1.0, 0.5, 0.9)),
        dict(duration=0.2, count=100, life=0.55, speed=300, size=(26, 4), colour=(1.0, 0.6, 0.9), end_colour=(0.6, 0.2, 1.0))),
    "UI/boomingEffects/dragon_tail.plist": (
        "tail_fire.png", lambda: dot((1.0, 0.45, 0.1)),
        dict(duration=-1, count=80, life=0.5, speed=30, size=(40, 6), colour=(1.0, 0.6, 0.2), end_colour=(1.0, 0.1, 0.0), rate=160)),
    "UI/boomingEffects/dragon_tail_blue.plist": (
        "tail_ice.png", lambda: dot((0.3, 0.6, 1.0)),
        dict(duration=-1, count=80, life=0.5, speed=30, size=(40, 6), colour=(0.4, 0.8, 1.0), end_colour=(0.1, 0.2, 1.0), rate=160)),
    "particles/achievement_star.plist": (
        "star.png", lambda: star_texture((1.0, 0.85, 0.2)),
        dict(duration=1.0, count=60, life=1.2, speed=160, size=(30, 10), colour=(1.0, 0.9, 0.3), gravity=(0, -200))),
    "Roulette/bigwin_blowout_2.plist": (
        "gold_coin.png", lambda: dot((1.0, 0.8, 0.1), soft=False),
        dict(duration=1.5, count=150, life=1.8, speed=420, angle=90, angle_var=50, size=(40, 30),
             colour=(1.0, 0.85, 0.2), gravity=(0, -500), blend=ALPHA)),
}


def make(pack):
    for name in sorted(EFFECTS):
        texture, picture, params = EFFECTS[name]
        folder = name.rsplit("/", 1)[0]
        pack.write_image(folder + "/" + texture, picture(), "particles", name.rsplit("/", 1)[1])
        pack.write_plist(name, emitter(texture, **params))
