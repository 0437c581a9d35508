module hanoi
  implicit none
  character(len=200) :: trace = ''
  integer :: moves = 0
contains
  recursive subroutine solve(n, from, to, via)
    integer, intent(in) :: n
    character, intent(in) :: from, to, via
    integer :: mine
    character(len=n) :: tag
    mine = n * 10
    tag = repeat(achar(96 + n), n)
    if (n == 0) return
    call solve(n - 1, from, via, to)
    call record()
    call solve(n - 1, via, to, from)
    if (mine /= n * 10 .or. tag /= repeat(achar(96 + n), n)) trace = 'CORRUPT'
  contains
    subroutine record()
      moves = moves + 1
      if (len_trim(trace) < 180) trace = trim(trace) // from // to // achar(48 + mine / 10) // ' '
    end subroutine record
  end subroutine solve

  recursive function ackermann_like(m, n) result(r)
    integer, intent(in) :: m, n
    integer :: r
    integer :: local(3)
    local = (/ m, n, m + n /)
    if (m == 0) then
      r = n + 1
    else if (n == 0) then
      r = ackermann_like(m - 1, 1)
    else
      r = ackermann_like(m - 1, ackermann_like(m, n - 1))
    end if
    r = r + check() * 0
  contains
    integer function check()
      check = 0
      if (any(local /= (/ m, n, m + n /))) stop 'host frame mixed up'
    end function check
  end function ackermann_like
end module hanoi
program rec2
  use hanoi
  implicit none
  call solve(4, 'A', 'C', 'B')
  write(*,'(i4)') moves
  write(*,'(a)') trim(trace)
  write(*,'(3i6)') ackermann_like(1, 3), ackermann_like(2, 3), ackermann_like(3, 3)
end program rec2
