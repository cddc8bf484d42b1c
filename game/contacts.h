// contacts.h -- moving every object and settling what touching means
#pragma once

void ResolveContacts();
