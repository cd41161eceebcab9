#pragma once

// Message names of the message bus; each value is its own name.
struct Constant {
    static constexpr const char* MSG_UPDATE_PROPERTY_NOTIFY = "MSG_UPDATE_PROPERTY_NOTIFY";
    static constexpr const char* MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY = "MSG_UPDATE_ELEMENT_ACTIVE_NOTIFY";
    static constexpr const char* MSG_ENTER_MAIN_CITY_NOTIFY = "MSG_ENTER_MAIN_CITY_NOTIFY";
    static constexpr const char* MSG_SELECT_PROP_ITEM_NOTIFY = "MSG_SELECT_PROP_ITEM_NOTIFY";
    static constexpr const char* MSG_CUROWRKMAN_REDUCE_NOTIFY = "MSG_CUROWRKMAN_REDUCE_NOTIFY";
    static constexpr const char* MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY = "MSG_PLAY_ANIM_ADD_PROPERTY_NOTIFY";
    static constexpr const char* MSG_ADD_PROPERTY_NOTIFY = "MSG_ADD_PROPERTY_NOTIFY";
};

// Two more route names that nothing emits or listens to.
struct MessageRoute {
    static constexpr const char* NET_UPDATE_USER_INFO_PUSH = "NET_UPDATE_USER_INFO_PUSH";
    static constexpr const char* LOCAL_TEST = "LOCAL_TEST";
};
