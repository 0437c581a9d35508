! Compares of values just loaded, values moved to a variable before a
! compare, and local arrays reached through their frame address, where a
! store, a call or a narrower place between must be seen.
module memory_compares_state
  implicit none
  integer :: counter = 0
  integer, volatile :: ticks = 0
contains
  subroutine bump(n)
    integer, intent(inout) :: n
    n = n + 1
    counter = counter + 1
    ticks = ticks + 2
  end subroutine
end module

program memory_compares_refused
  use memory_compares_state
  implicit none
  integer :: i, j, hits, m
  integer :: local(8)
  logical :: flags(8)
  logical(1) :: small(4)
  integer(1) :: bytes(4)
  integer(2) :: halves(2)
  integer :: word
  equivalence (word, halves)
  hits = 0
  do i = 1, 8
    local(i) = 9 - i
    flags(i) = mod(i, 3) == 0
  end do
  ! logical and integer places compared right after their loads
  do i = 1, 8
    if (flags(i)) hits = hits + 1
    if (local(i) > 4) hits = hits + 10
  end do
  print '(a,i4)', 'hits', hits
  ! the place changes between two compares of it
  m = 0
  do i = 1, 8
    if (local(i) == 5) local(i) = 0
    if (local(i) == 0) m = m + i
  end do
  print '(a,i4)', 'zeroed at', m
  ! a call changes a module variable between its load and the compare
  counter = 0
  ticks = 0
  j = 0
  do i = 1, 5
    if (counter < 3) call bump(j)
    if (ticks >= 4) j = j + 100
  end do
  print '(a,3i5)', 'calls', counter, ticks, j
  ! narrow places over a wider store
  do i = 1, 4
    word = i * 65536 + 2 - i
    if (halves(1) < 0) bytes(i) = -1
    if (halves(1) >= 0) bytes(i) = int(halves(2), 1)
    small(i) = halves(1) == 0
  end do
  print '(4i4,4l2)', bytes, small
  m = 0
  do i = 1, 4
    if (small(i)) m = m + i
    if (.not. small(i)) small(i) = bytes(i) < 0
  end do
  print '(i4,4l2)', m, small
  ! a value moved to a variable just before it is compared
  m = 0
  do i = 1, 8
    j = local(i)
    if (j < 3) m = m + j
    local(i) = j + 1
  end do
  print '(a,i4,8i3)', 'moved', m, local
end program
