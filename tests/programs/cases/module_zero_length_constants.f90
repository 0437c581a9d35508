! Named constants of a module whose types hold CHARACTER(len=0) and
! zero-size components (scalars, arrays, a scalar spread over a len=0
! array component, default values beside them), used through a USE.
module module_zero_length_constants_m
  type d
    integer :: i = 4
    character(len=0) :: c = ''
    integer :: a(0)
  end type
  type w
    integer :: i
    character(len=0) :: c(3)
    integer :: j
  end type
  type(d), parameter :: pd(2) = (/ d(1, '', (/ (1, k = 1, 0) /)), d(2, '', (/ (1, k = 1, 0) /)) /)
  type(w), parameter :: pw = w(5, '', 6)
  type(w), parameter :: qw(2) = (/ w(7, (/ '', '', '' /), 8), w(9, 'x', 10) /)
end module

program module_zero_length_constants
  use module_zero_length_constants_m
  type(d) :: x
  type(w) :: y
  print *, pd%i, len(pd(1)%c), size(pd(2)%a), x%i
  y = pw
  print *, y%i, y%j, size(y%c), len(y%c)
  print *, qw%i, qw%j, '[', qw(2)%c(3), ']'
  x = pd(2)
  print *, x%i
end program
