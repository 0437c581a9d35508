! Module procedures with contained procedures, expanded inline into their
! module's other procedures under -x+: the copies call the contained
! procedures, which reach only their own dummies and locals, the host's
! SAVEd locals and the module's variables. One whose contained procedure
! writes a host local stays a call (2456 under -Ei), and so does a
! recursive one whose contained procedure calls it back.
module hosted_mod
  implicit none
  integer :: hits = 0
contains
  subroutine scale(n, r)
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
      hits = hits + 1
    end subroutine twice
    integer function sq(j)
      integer, intent(in) :: j
      sq = j * j
    end function sq
  end subroutine scale

  integer function tally(n)
    integer, intent(in) :: n
    integer, save :: count = 0
    call note(n)
    tally = count
  contains
    subroutine note(j)
      integer, intent(in) :: j
      count = count + j
    end subroutine note
  end function tally

  subroutine accumulate(n, r)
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

  recursive integer function depth(n) result(d)
    integer, intent(in) :: n
    d = 0
    if (n > 0) d = 1 + down(n - 1)
  contains
    integer function down(j)
      integer, intent(in) :: j
      down = depth(j)
    end function down
  end function depth

  subroutine driver(s, t, a, d)
    integer, intent(out) :: s, t, a, d
    integer :: i, r
    s = 0
    do i = 1, 4
      call scale(i, r)
      s = s + r
    end do
    t = 0
    do i = 1, 3
      t = t + tally(i)
    end do
    call accumulate(5, a)
    d = depth(4)
  end subroutine driver
end module hosted_mod

program inline_hosted_module
  use hosted_mod
  implicit none
  integer :: s, t, a, d
  call driver(s, t, a, d)
  print '(a, 4i6)', 'driver:', s, t, a, d
  print '(a, 2i6)', 'again:', tally(10), hits
end program inline_hosted_module
