! Passes the generic on under its own name.
module left
  use base, only: twice, calls
end module
