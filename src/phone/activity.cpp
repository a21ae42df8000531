/*
 * Describes the phone's three activities to the shell, each pairing a control type with a scene
 * name, one home screen entry and the function that builds the scene. FriendsContactControl opens
 * two of these scenes by names written out as text, which must match the constants used here.
 */
#include "phone/activity.h"

#include "phone/friends_contact_control.h"
#include "phone/friends_contact_scene.h"
#include "phone/message_control.h"
#include "phone/message_scene.h"
#include "phone/phone_call_control.h"
#include "phone/phone_call_scene.h"

namespace bw {

ActivityDescriptor contactsActivity() {
    return activityOf<FriendsContactControl>(
        scenes::kFriendsContact,
        {{7, HomeArea::Panel, "pictures/shell/icon_contacts.svg", "ActivityContacts"}},
        buildFriendsContactScene);
}

ActivityDescriptor dialerActivity() {
    return activityOf<PhoneCallControl>(
        scenes::kPhoneCall,
        {{9, HomeArea::Dock, "pictures/shell/icon_dialer.svg", "ActivityDialer"}},
        buildPhoneCallScene);
}

ActivityDescriptor messagesActivity() {
    return activityOf<MessageControl>(
        scenes::kMessage,
        {{10, HomeArea::Dock, "pictures/shell/icon_messages.svg", "ActivityMessages"}},
        buildMessageScene);
}

}  // namespace bw
