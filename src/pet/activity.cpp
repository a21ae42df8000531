/*
 * Joins the pet scene's name, home button and builder to PetControl in one descriptor.
 */
#include "pet/activity.h"

#include "pet/pet_control.h"
#include "pet/pet_scene.h"

namespace bw {

ActivityDescriptor petActivity() {
    return activityOf<PetControl>(
        scenes::kPet, {{6, HomeArea::Panel, "pictures/shell/icon_pet.svg", "ActivityPet"}},
        buildPetScene);
}

}  // namespace bw
