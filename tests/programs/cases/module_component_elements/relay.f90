! Passes the functions of shapes on to its users.
module relay
  use shapes
end module
