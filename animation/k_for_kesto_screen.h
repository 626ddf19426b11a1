#pragma once

// The partner label's splash: its letter and name on black, three pictures that stay until the
// graphics are cleared.
void __k__for__kesto__screen();
