! LBOUND and UBOUND of a reference to a function with a POINTER or
! ALLOCATABLE array result: an expression, not a whole array, so its lower
! bounds are 1 whatever bounds the callee gave the result; the pointer the
! result is assigned to keeps them.
module user_ptr_result_bounds_mod
  implicit none
  integer, target, save :: t(0:9)
contains
  function whole() result(p)
    integer, pointer :: p(:)
    p => t
  end function whole
  function fresh(lo, hi) result(p)
    integer, intent(in) :: lo, hi
    integer, pointer :: p(:)
    allocate(p(lo:hi))
    p = 1
  end function fresh
  function grid(n) result(g)
    integer, intent(in) :: n
    real, allocatable :: g(:,:)
    allocate(g(-n:n, 0:n))
    g = 0.5
  end function grid
end module user_ptr_result_bounds_mod

program user_ptr_result_bounds
  use user_ptr_result_bounds_mod
  implicit none
  integer, pointer :: a(:), b(:)
  integer :: i
  t = (/ (i, i = 0, 9) /)
  write(*,'(a,2i4)') 'whole', lbound(whole()), ubound(whole())
  a => whole()
  write(*,'(a,2i4)') 'a', lbound(a), ubound(a)
  write(*,'(a,2i4,i4)') 'fresh', lbound(fresh(-3, 2), 1), ubound(fresh(-3, 2), 1), size(fresh(-3, 2))
  b => fresh(-3, 2)
  write(*,'(a,2i4)') 'b', lbound(b), ubound(b)
  write(*,'(a,2i4)') 'empty', lbound(fresh(5, 4)), ubound(fresh(5, 4))
  write(*,'(a,4i4)') 'grid', lbound(grid(2)), ubound(grid(2))
  write(*,'(a,2i4)') 'grid dim 2', lbound(grid(1), 2), ubound(grid(1), 2)
  write(*,'(a,2i4)') 'shape', shape(grid(3))
  write(*,'(a,i4)') 'maxloc', maxloc(whole(), dim=1)
  deallocate(b)
end program user_ptr_result_bounds
