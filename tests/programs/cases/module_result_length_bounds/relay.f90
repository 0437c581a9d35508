! Passes the procedures of texts on.
module relay
  use texts, only: codes, mixed, joined, shortest, pair
end module
