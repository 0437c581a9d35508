module b_types
  use a_const, only: rk, nmax
  implicit none
  type stack
    integer :: top = 0
    real(rk) :: items(nmax) = 0.0_rk
    character(len=4) :: label = 'stk'
  end type stack
  type bag
    integer, pointer :: p(:) => null()
    type(stack) :: s
  end type bag
  type(stack), save :: global_stack
  integer, save :: hits(3) = (/ 7, 8, 9 /)
  type(stack), parameter :: empty = stack(0, 0.0_rk, 'emp')
end module b_types
