program associated_target
  implicit none
  type node
    integer :: value
    type(node), pointer :: next
  end type node
  real, target :: a(10), m(4,3), s, t2
  real, pointer :: p(:), p2(:), q(:,:), ps, pn(:)
  complex, target :: z(3)
  complex, pointer :: pz
  character(len=5), target :: c, words(4)
  character(len=5), pointer :: pc, pw(:)
  type(node), target :: first, second
  type(node), pointer :: walk
  integer :: i
  a = (/ (real(i), i = 1, 10) /)
  nullify(pn)
  p => a
  ps => s
  q => m
  pc => c
  write (*, '(a, 4l2)') ' whole:', associated(p, a), associated(ps, s), associated(q, m), associated(pn, a)
  write (*, '(a, 2l2)') ' scalar:', associated(ps, t2), associated(pc, c)
  p => a(2:9:3)
  p2 => a(2:8:3)
  write (*, '(a, 5l2)') ' section:', associated(p, a(2:9:3)), associated(p, a(2:8:3)), &
       associated(p, a(2:9)), associated(p, a), associated(p, p2)
  p2 => a(2:8:2)
  write (*, '(a, 2l2)') ' pointers:', associated(p, p2), associated(p2, a(2:8:2))
  q => m(2:3, :)
  write (*, '(a, 3l2)') ' rank 2:', associated(q, m(2:3, :)), associated(q, m(1:2, :)), associated(q, m)
  p => a(3:2)
  write (*, '(a, l2)') ' empty:', associated(p, a(3:2))
  ps => a(4)
  write (*, '(a, 2l2)') ' element:', associated(ps, a(4)), associated(ps, a(5))
  pz => z(2)
  pw => words(2:3)
  write (*, '(a, 4l2)') ' complex, character:', associated(pz, z(2)), associated(pz, z(3)), &
       associated(pw, words(2:3)), associated(pw, words(1:2))
  first%value = 1
  second%value = 2
  first%next => second
  nullify(second%next)
  walk => first
  write (*, '(a, 4l2)') ' list:', associated(walk, first), associated(first%next, second), &
       associated(walk%next, first), associated(second%next, first)
  call check(a(1:5), p)
  p => a(1:5)
  call check(a(1:5), p)
  call check(a(1:5))
contains
  subroutine check(x, y)
    real, target :: x(:)
    real, pointer, optional :: y(:)
    real, pointer :: r(:)
    r => x
    if (present(y)) then
      write (*, '(a, 2l2)') ' dummy:', associated(r, x), associated(y, x)
    else
      write (*, '(a, l2)') ' dummy:', associated(r, x)
    end if
  end subroutine check
end program associated_target
