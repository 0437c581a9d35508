! Under IMPLICIT NONE a statement function needs a type: 2018 once at its
! definition, however often it is referenced; a typed one is taken.
program statement_function_untyped
  implicit none
  integer :: k
  integer :: g
  f(k) = k + 1
  g(k) = k * 2
  k = f(2) + f(3)
  print *, k, g(k)
  call inner
contains
  subroutine inner
    character(len=4) :: c
    h(c) = len_trim(c)
    print *, h('ab')
  end subroutine inner
end program statement_function_untyped
