! Pointers to sections of pointer sections, reversed and strided, of rank 1
! and 2; pointers to component sections reached through a pointer to a
! derived object, to array components of other lower bounds, and writes
! through them.
program user_ptr_nested_views
  implicit none
  type row
    integer :: id
    real :: val(5)
  end type
  type grid
    type(row), pointer :: rows(:) => null()
    integer, pointer :: mat(:,:) => null()
  end type
  integer, target :: a(20), m(8,8)
  integer, pointer :: q(:), p(:), q2(:,:), p2(:,:), e(:)
  real, pointer :: rv(:), rm(:,:)
  type(grid), pointer :: g
  type(row), pointer :: rp(:)
  integer :: i, j
  a = (/ (i, i = 1, 20) /)
  q => a(1:20:3)
  p => q(2::2)
  write(*,'(a,10i4)') 'p', p, lbound(p), ubound(p)
  p => q(size(q):1:-3)
  write(*,'(a,10i4)') 'p', p, lbound(p), ubound(p)
  q => a(20:1:-2)
  p => q(3:9:3)
  write(*,'(a,10i4)') 'p', p
  p = 0
  write(*,'(20i3)') a
  write(*,'(l2,l2)') associated(p, a(16:4:-6)), associated(p, q(3:9:3))
  m = reshape((/ (i, i = 1, 64) /), (/ 8, 8 /))
  q2 => m(2:8:2, 8:1:-3)
  write(*,'(a,4i4)') 'q2', shape(q2), ubound(q2)
  write(*,'(4i4)') q2
  p2 => q2(3:1:-2, :)
  write(*,'(a,4i4)') 'p2', shape(p2)
  write(*,'(6i4)') p2
  e => q2(2, :)
  write(*,'(3i4)') e
  e => p2(:, 3)
  write(*,'(3i4)') e
  write(*,'(l2)') associated(e, m(6:2:-4, 2))
  ! through a pointer to a derived object
  allocate(g)
  allocate(g%rows(6), g%mat(0:3, -1:2))
  do i = 1, 6
    g%rows(i)%id = i
    g%rows(i)%val = (/ (real(10*i + j), j = 1, 5) /)
  end do
  g%mat = reshape((/ (i, i = 1, 16) /), (/ 4, 4 /))
  rv => g%rows(2:6:2)%val(4)
  write(*,'(3f6.1,2i3)') rv, lbound(rv), ubound(rv)
  rv => g%rows(6:1:-2)%val(3)
  write(*,'(3f6.1)') rv
  rv(2) = -1.
  write(*,'(5f6.1)') g%rows(4)%val
  rp => g%rows(5:1:-2)
  write(*,'(3i3)') rp%id
  rv => rp(2)%val(5:1:-2)
  write(*,'(3f6.1)') rv
  q2 => g%mat
  write(*,'(4i4)') lbound(q2), ubound(q2)
  q2 => g%mat(1:, :0)
  write(*,'(4i4)') lbound(q2), ubound(q2)
  write(*,'(6i4)') q2
  e => g%mat(3, :)
  write(*,'(4i4)') e
  write(*,'(i4)') sum(g%mat(::3, ::3)), maxval(q2), product(shape(q2))
  write(*,'(2i4)') maxloc(g%mat), minloc(q2)
  deallocate(g%rows, g%mat)
  deallocate(g)
end program user_ptr_nested_views
