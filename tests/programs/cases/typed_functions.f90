program main
  real(8) :: half, quarter
  integer(2) :: small
  print *, half(3.0d0)
  print *, quarter(2.0d0)
  print *, small(7_2)
end program main
real(8) function half(v)
  real(8) :: v
  half = v / 2.0d0
end function half
real*8 function quarter(v)
  real(8) :: v
  quarter = v / 4.0d0
end function quarter
integer(kind=2) function small(k)
  integer(2) :: k
  small = k + 1_2
end function small
