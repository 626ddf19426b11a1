#pragma once

// The arrival: the ride in the box truck on map 5.
void event_sequence_truck();
