module counters
  implicit none
  integer :: hits = 0
  real :: acc(4) = 0.0
contains
  subroutine bump(k)
    integer, intent(in) :: k
    hits = hits + k
    acc(mod(k, 4) + 1) = acc(mod(k, 4) + 1) + 1.0
  end subroutine bump
end module counters
program host
  use counters
  implicit none
  integer :: total, i, j, seen(10)
  real :: grid(5), s
  character(len=20) :: log
  total = 0
  grid = 0.0
  log = ' '
  do i = 1, 10
    total = total + i
    call add_twice(i)
    seen(i) = total
    if (total > 100) exit
  end do
  write(*,'(10i5)') seen(1:min(i, 10))
  write(*,'(a,i5,i4)') 'total', total, i
  do i = 1, 5
    call smear(i)
  end do
  write(*,'(5f7.2)') grid
  s = 0.0
  do i = 1, 8
    call bump(i)
    s = s + hits
  end do
  write(*,'(a,f8.1,i5,4f5.1)') 'module', s, hits, acc
  j = 0
  do while (len_trim(log) < 12)
    call note(j)
  end do
  write(*,'(a,"|",i3)') log, j
contains
  subroutine add_twice(k)
    integer, intent(in) :: k
    total = total + 2 * k
  end subroutine add_twice
  subroutine smear(k)
    integer, intent(in) :: k
    grid(k) = grid(k) + 1.0
    if (k > 1) grid(k - 1) = grid(k - 1) + 0.5 * grid(k)
    if (k < 5) grid(k + 1) = grid(k + 1) + 0.25
  end subroutine smear
  subroutine note(n)
    integer, intent(inout) :: n
    n = n + 1
    log = trim(log) // achar(iachar('a') + n - 1) // '-'
  end subroutine note
end program host
