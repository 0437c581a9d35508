! Internal callees with COMMON members, expanded inline (-x+): a COMMON
! member becomes the caller's member at the same place of the block
! (whatever its name). A callee whose block the caller lays out otherwise
! (an array over two scalars) stays a call; a block the caller does not
! declare is copied onto the caller's list. One with
! SAVEd and DATA-initialised locals is expanded too: its copies share their
! storage with the callee (also reached out of line through apply).
subroutine apply(p, j)
  implicit none
  external p
  integer :: j
  call p(j)
end subroutine apply

program inline_common_saved_callees
  implicit none
  integer :: total, calls, i, k
  real :: acc(3)
  common /acc/ total, calls
  common /rc/ acc
  external apply
  total = 0
  calls = 0
  acc = 0.0
  do i = 1, 5
    call bump(i)
    total = total + 1
    call addr(real(i))
  end do
  k = total
  call bump(k)
  call swapped(2)
  call pair(3)
  print '(a, 3i6)', 'common:', total, calls, k
  print '(a, 3f8.2)', 'real:', acc
  call elsewhere(4)
  call elsewhere(5)
  call report()
  do i = 1, 3
    call hold(k)
  end do
  print '(a, i6)', 'saved:', k
  call apply(hold, k)
  print '(a, i6)', 'out of line:', k
  call hold(k)
  print '(a, i6)', 'again:', k
contains
  subroutine bump(n)
    integer, intent(in) :: n
    integer :: t, c
    common /acc/ t, c
    t = t + 10 * n
    c = c + 1
  end subroutine bump
  subroutine addr(x)
    real, intent(in) :: x
    real :: a(3)
    common /rc/ a
    a(1) = a(1) + x
    a(3) = a(1) * 2.0 + a(2)
  end subroutine addr
  subroutine swapped(n)
    integer, intent(in) :: n
    integer :: c, t
    common /acc/ c, t
    c = c + n
    t = t - n
  end subroutine swapped
  subroutine pair(n)
    integer, intent(in) :: n
    integer :: both(2)
    common /acc/ both
    both(2) = both(2) * n
  end subroutine pair
  subroutine elsewhere(n)
    integer, intent(in) :: n
    integer :: hits, sum
    common /other/ hits, sum
    hits = hits + 1
    sum = sum + n
  end subroutine elsewhere
  subroutine report()
    integer :: hits, sum
    common /other/ hits, sum
    print '(a, 2i6)', 'other:', hits, sum
  end subroutine report
  subroutine hold(j)
    integer :: j
    integer, save :: n = 0
    integer :: seen
    data seen /100/
    n = n + 1
    seen = seen + 1
    j = n * 1000 + seen
  end subroutine hold
end program inline_common_saved_callees
