! Values changed through pointers while the optimiser holds the targets:
! module variables with the TARGET attribute reached by pointer
! components, loops that write through a pointer and read the target by
! name, TARGET dummies with pointers kept after the call, and pointer
! components that alias each other.
module alias_mod
  implicit none
  real, target, save :: pool(10)
  integer, target, save :: counter = 0
  type handle
    real, pointer :: slot => null()
    integer, pointer :: hits => null()
    real, pointer :: span(:) => null()
  end type handle
  type(handle), save :: global_h
contains
  subroutine attach(h, i)
    type(handle), intent(out) :: h
    integer, intent(in) :: i
    h%slot => pool(i)
    h%hits => counter
    h%span => pool(i:min(i + 2, 10))
  end subroutine attach

  subroutine poke(h, x)
    type(handle), intent(in) :: h
    real, intent(in) :: x
    h%slot = h%slot + x
    h%hits = h%hits + 1
  end subroutine poke

  real function drain(n)
    integer, intent(in) :: n
    integer :: k
    drain = 0.0
    do k = 1, n
      call poke(global_h, 1.0)
      drain = drain + pool(3) + real(counter)
    end do
  end function drain

  subroutine keep_target(a, h)
    real, target, intent(inout) :: a(:)
    type(handle), intent(inout) :: h
    h%span => a
    a(1) = -1.0
  end subroutine keep_target
end module alias_mod

program alias_targets
  use alias_mod
  implicit none
  type(handle) :: h1, h2
  real, target :: local(6)
  real, pointer :: p, q(:)
  real :: s
  integer :: i

  pool = (/ (real(i), i = 1, 10) /)
  call attach(h1, 3)
  call attach(h2, 4)
  call attach(global_h, 3)
  s = 0.0
  do i = 1, 4
    call poke(h1, 0.5)
    s = s + pool(3)
    h2%span(1) = h2%span(1) * 2.0
    s = s + pool(4)
  end do
  write (*, '(a,f8.2,a,i0)') 's ', s, ' counter ', counter
  write (*, '(a,5f7.2)') 'pool(1:5)', pool(1:5)
  write (*, '(a,f8.2)') 'drain', drain(3)
  write (*, '(a,f7.2,i3)') 'pool(3), counter', pool(3), counter

  ! overlapping spans: h1%span is pool(3:5), h2%span pool(4:6)
  h1%span = h1%span + 100.0
  write (*, '(a,3f8.2)') 'h2 span sees', h2%span
  h2%span = h1%span
  write (*, '(a,6f8.2)') 'pool(3:8)', pool(3:8)

  p => pool(10)
  do i = 1, 5
    p = p + pool(10)
  end do
  write (*, '(a,f8.2)') 'doubled five times', pool(10)

  local = 7.0
  call keep_target(local, h1)
  h1%span(2) = 0.0
  write (*, '(a,6f6.1)') 'local', local
  q => local(2:6:2)
  do i = 1, 3
    local(2 * i) = local(2 * i) + i
    q(i) = q(i) * 10.0
  end do
  write (*, '(a,6f6.1)') 'local', local
  write (*, '(a,3f6.1)') 'q', q
  write (*, '(a,l2,l2)') 'assoc', associated(h1%span, local), associated(q, local(2:6:2))
end program alias_targets
