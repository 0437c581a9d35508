! Structure constructors whose values are user function references,
! assigned to a variable or an array element: stored straight into the
! components when no function can read the target, and through a
! temporary when one can (an internal function of the host reading it, a
! function reading a COMMON block or module holding it).
module constructor_function_values_m
  implicit none
  type pt
    real :: x
    integer :: n
    character(len=4) :: s
    real :: v(2)
  end type
  type(pt) :: shared
contains
  real function from_shared()
    from_shared = shared%x + 10.0
  end function
end module

program constructor_function_values
  use constructor_function_values_m
  implicit none
  type cp
    sequence
    real :: a
    integer :: b
  end type
  type(cp) :: c
  common /blk/ c
  real, external :: half, reads_common
  integer, external :: twice
  character(len=4), external :: word
  type(pt) :: q, r(3)
  integer :: i
  q = pt(half(3.0), twice(4), word(2), (/ half(1.0), half(5.0) /))
  print '(F6.2,I4,1X,A,2F6.2)', q
  i = 2
  r = pt(0.0, 0, '', 0.0)
  r(i) = pt(half(real(i)), twice(i + 1), word(i), q%v)
  r(i + 1) = pt(half(q%x), twice(q%n), word(1), (/ 1.0, 2.0 /))
  print '(F6.2,I4,1X,A,2F6.2)', r
  c = cp(1.5, 2)
  c = cp(reads_common(), twice(c%b))
  print '(F6.2,I4)', c
  shared = pt(1.0, 1, 'a', 0.0)
  shared = pt(from_shared(), 2, word(3), (/ from_shared(), 0.0 /))
  print '(F6.2,I4,1X,A,2F6.2)', shared
  call host()
end program

subroutine host()
  use constructor_function_values_m, only: pt
  implicit none
  type(pt) :: h
  real, external :: half
  h = pt(1.0, 7, 'hh', 3.0)
  h = pt(peek(), 8, 'kk', (/ half(4.0), peek() /))
  print '(F6.2,I4,1X,A,2F6.2)', h
contains
  real function peek()
    peek = h%x + real(h%n)
  end function
end subroutine

real function half(x)
  real :: x
  half = x / 2
end function

integer function twice(n)
  integer :: n
  twice = 2 * n
end function

character(len=4) function word(k)
  integer :: k
  word = repeat(achar(96 + k), k)
end function

real function reads_common()
  type cp
    sequence
    real :: a
    integer :: b
  end type
  type(cp) :: c
  common /blk/ c
  reads_common = c%a * 2.0 + real(c%b)
end function
