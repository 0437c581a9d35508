! Intrinsic functions in the kind and length of a FUNCTION prefix, read
! before the function's own IMPLICIT NONE.
real(selected_real_kind(12)) function gauss(x)
  implicit none
  real(selected_real_kind(12)), intent(in) :: x
  gauss = exp(-x*x)
end function gauss

complex(kind(1d0)) function cz(x)
  implicit none
  real(kind(1d0)) :: x
  cz = cmplx(x, -x, kind(1d0))
end function cz

character(len=max(3, 2)) function three()
  implicit none
  three = 'abcdef'
end function three

integer(selected_int_kind(12)) function cube(n)
  implicit none
  integer, intent(in) :: n
  cube = int(n, kind(cube)) ** 3
end function cube

program prefix_kinds
  implicit none
  real(selected_real_kind(12)), external :: gauss
  complex(kind(1d0)), external :: cz
  character(len=3), external :: three
  integer(selected_int_kind(12)), external :: cube
  print '(f10.6)', gauss(0.5d0)
  print '(2f6.2)', cz(1.5d0)
  print '(a)', three()
  print '(i0,1x,i0)', cube(3000), kind(cube(1))
end program prefix_kinds
