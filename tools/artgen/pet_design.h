// What makes one pet look like itself: its body plan, palette, features and
// accessories. Pets that share a body plan share every painter; a design is data.
#pragma once

#include <QColor>

#include <string_view>
#include <vector>

namespace artgen {

enum class BodyPlan {
    Critter,  // big round head on a small round body: bears, cats, capybaras
    Blob,     // one egg-shaped body with the face on it: birds, fruit, spirits
    Kid,      // a big-headed chibi person with hair and clothes
};

enum class EarStyle { None, Round, Small, Cat, Rabbit, Floppy, Dog, Tiny, Mouse, Horns, Pointed };
enum class MuzzleStyle { None, Nose, Bear, Capybara, Beak, Bill, Dog };
enum class TailStyle { None, Stub, Cat, Curl, Dragon, Otter, Fluffy };
enum class EyeStyle { Round, Bead, Anime, Sleepy };
enum class Pattern { None, Belly, Tabby, Calico, Dimples, Stitches, WoolHead, Penguin };

enum class HairStyle { None, Bob, Long, TwinBuns, Pigtails, Spiky, Buzz, Swept, Topknot, Messy, Slick, WildUp, Tuft, Curtain };

enum class Outfit { None, Tee, Suit, Hoodie, Robe, Dress, Sailor, LabCoat, Maid, Jumpsuit, Pajama, Polo, Explorer, Stripes, Shirt };

enum class Accessory {
    // on or above the head
    TopHat, Beret, OfficialHat, WingedHat, ExplorerHat, Beanie, Bonnet, Tiara, MaidHeadband, Laurel, StarCrown,
    Orange, Duckling, Sprout, Stem, HairClip, Ribbon, Feather, Headphones, Headset,
    // on the face
    Glasses, Goggles, Monocle, Moustache, Beard, ClownNose, TearTracks, Brows,
    // on the body
    Tie, Scarf, Bell, Lanyard, Suspenders, BoltBadge, BellyHeart, GoldChain,
    // behind the body
    Cape, Backpack, FlowingScarf,
    // in front of everything
    Desk, Cloud,
};

enum class Prop {
    None, MoneyBag, CoffeeCup, Crayon, Sword, Ingot, Basketball, Briefcase, Microphone, StarWand, ArcheryBow,
    Wrench, StarOrb, Teacup, Flask, Acorn, Plush, Lyre,
};

struct Palette {
    QColor main{};      // fur, skin or body
    QColor belly{};     // muzzle, tummy, face patch
    QColor top{};       // shirt, robe, dress
    QColor bottom{};    // trousers, skirt, shorts
    QColor hair{};
    QColor accent{};    // hats, ties, scarves
    QColor accent2{};   // trims, second accessory colour
    QColor iris{};      // for anime eyes
    QColor cheek{};
};

struct PetDesign {
    std::string_view id;
    BodyPlan plan = BodyPlan::Critter;
    Palette colours;
    EarStyle ears = EarStyle::None;
    MuzzleStyle muzzle = MuzzleStyle::None;
    TailStyle tail = TailStyle::None;
    EyeStyle eyes = EyeStyle::Round;
    Pattern pattern = Pattern::None;
    HairStyle hair = HairStyle::None;
    Outfit outfit = Outfit::None;
    std::vector<Accessory> accessories{};
    Prop prop = Prop::None;
    double headScale = 1.0;  // head size against the plan's usual head
    double bodyScale = 1.0;  // body width against the plan's usual body
    double figureScale = 1.0;  // the whole figure, for pets with tall hats or mounts

    bool has(Accessory a) const;
};

// The design of a framed pet, or of the picker's fallback cat ("pet_cat").
const PetDesign& designFor(std::string_view id);

}  // namespace artgen
