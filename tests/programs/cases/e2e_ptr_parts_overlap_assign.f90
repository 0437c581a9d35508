! Assignments whose sides overlap through pointer components and pointer views;
! the expected values are worked by hand (every right side is read before any store).
module pointer_part_holders
  implicit none
  type h
    real(8), pointer :: c(:) => null()
    integer, allocatable :: ia(:)
  end type h
contains
  subroutine rev(a, b)
    type(h), intent(inout) :: a
    type(h), intent(in) :: b
    a%c = b%c(size(b%c):1:-1)
  end subroutine rev
end module pointer_part_holders
program e2e_ptr_parts_overlap_assign
  use pointer_part_holders
  implicit none
  type(h) :: p, q
  real(8), target :: buf(8)
  integer :: i, n
  n = 6
  allocate(p%c(n), p%ia(n))
  p%c = (/ (real(i, 8), i = 1, n) /)
  p%ia = (/ (i, i = 1, n) /)
  q%c => p%c
  call rev(p, q)
  print '(6f5.1)', p%c
  p%ia(2:n) = p%ia(1:n-1)
  print '(6i3)', p%ia
  p%ia(1:n-1) = p%ia(2:n) + p%ia(1:n-1)
  print '(6i3)', p%ia
  q%c => p%c(2:n)
  p%c(1:n-1) = q%c * 10
  print '(6f6.1)', p%c
  buf = (/ (real(i, 8), i = 1, 8) /)
  p%c => buf(1:7)
  q%c => buf(2:8)
  p%c = q%c + p%c
  print '(8f5.1)', buf
  buf = (/ (real(i, 8), i = 1, 8) /)
  p%c => buf(1:8:2)
  q%c => buf(4:1:-1)
  p%c = q%c
  print '(8f5.1)', buf
  buf = (/ (real(i, 8), i = 1, 8) /)
  p%c => buf
  where (p%c > 4) p%c = buf(8:1:-1)
  print '(8f5.1)', buf
  buf = (/ (real(i, 8), i = 1, 8) /)
  forall (i = 2:8) p%c(i) = p%c(i-1) + buf(i)
  print '(8f5.1)', buf
  p%ia = (/ (i, i = 1, n) /)
  p%ia(p%ia(n:1:-1)) = p%ia * 2
  print '(6i3)', p%ia
end program e2e_ptr_parts_overlap_assign
