#pragma once

class CLayerNotify;

// Gives the router a factory for every screen the client has, by target name.
void registerClientScreens(CLayerNotify& router);
