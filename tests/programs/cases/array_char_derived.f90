! Array assignments of CHARACTER elements and of derived-type components.
program p
  type t
    integer i
    real x
  end type
  character(2) c(4), d(4)
  type(t) u(3)
  d = "ab"
  d(2:3) = "xy"
  c = d
  c(4) = "z"
  print *, c
  u%i = (/4, 7, 9/)
  u(2:3)%i = u(1:2)%i + 1
  u%x = 2.5
  print *, u%i
  print *, u%x
end
