! External procedures with contained procedures, expanded inline under
! -x-: the copies call the contained procedures, which reach nothing of
! the host's frame (their own dummies and locals, the host's SAVEd locals
! and COMMON). One whose contained procedure writes a host local, and a
! recursive one whose contained procedure calls it back, stay calls.
subroutine scale(n, r)
  implicit none
  integer, intent(in) :: n
  integer, intent(out) :: r
  integer :: k
  k = n
  call twice(k)
  r = k + sq(n)
contains
  subroutine twice(m)
    integer, intent(inout) :: m
    m = 2 * m
  end subroutine twice
  integer function sq(j)
    integer, intent(in) :: j
    sq = j * j
  end function sq
end subroutine scale

integer function tally(n)
  implicit none
  integer, intent(in) :: n
  integer, save :: count = 0
  integer :: total
  common /log/ total
  call note(n)
  tally = count
contains
  subroutine note(j)
    integer, intent(in) :: j
    count = count + j
    total = total + 1
  end subroutine note
end function tally

subroutine accumulate(n, r)
  implicit none
  integer, intent(in) :: n
  integer, intent(out) :: r
  integer :: acc
  acc = 0
  call add(n)
  call add(n + 1)
  r = acc
contains
  subroutine add(j)
    integer, intent(in) :: j
    acc = acc + j
  end subroutine add
end subroutine accumulate

recursive subroutine countdown(n, r)
  implicit none
  integer, intent(in) :: n
  integer, intent(inout) :: r
  r = r + n
  if (n > 0) call step(n - 1)
contains
  subroutine step(j)
    integer, intent(in) :: j
    call countdown(j, r)
  end subroutine step
end subroutine countdown

recursive integer function depth(n) result(d)
  implicit none
  integer, intent(in) :: n
  d = 0
  if (n > 0) d = 1 + down(n - 1)
contains
  integer function down(j)
    integer, intent(in) :: j
    down = depth(j)
  end function down
end function depth

program inline_hosted_external
  implicit none
  integer :: i, r, s, t, total
  integer, external :: tally, depth
  common /log/ total
  total = 0
  s = 0
  do i = 1, 4
    call scale(i, r)
    s = s + r
  end do
  print '(a, i6)', 'scale:', s
  t = 0
  do i = 1, 3
    t = t + tally(i)
  end do
  print '(a, 2i6)', 'tally:', t, total
  call accumulate(5, r)
  print '(a, i6)', 'accumulate:', r
  r = 0
  call countdown(4, r)
  print '(a, i6)', 'countdown:', r
  print '(a, i6)', 'depth:', depth(5)
  call run_scale(3, r)
  print '(a, i6)', 'contained caller:', r
contains
  subroutine run_scale(j, q)
    integer, intent(in) :: j
    integer, intent(out) :: q
    call scale(j, q)
  end subroutine run_scale
end program inline_hosted_external
