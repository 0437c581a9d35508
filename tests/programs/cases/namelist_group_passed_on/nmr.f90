! The group with a member under another local name.
module nmr
  use nmg, only: grp, ib => ia
end module
