module poly_kinds
  implicit none
  integer, parameter :: sp = kind(1.0), dp = kind(1.0d0)
  integer, parameter :: maxdeg = 12
end module poly_kinds
