! Internal callees whose EQUIVALENCE classes extend COMMON blocks, expanded
! inline (-x+): the entity a class places in the block is laid out in the
! caller's block of the name (the caller's own, its host's, or a copy of a
! block it does not declare), so the caller sees the stores of the copy
! at once, and the procedures called out of line see them too. A block the
! caller lays out otherwise keeps the call.
program inline_equivalence_common
  implicit none
  real :: a(4), t
  integer :: i, n(3)
  common /c/ a
  common /k/ n
  a = (/ 1.0, 2.0, 3.0, 4.0 /)
  n = 0
  t = 0
  do i = 1, 3
    t = t + a(2)
    call shift(2.5)
    t = t + a(2) + a(3)
  end do
  print '(a, 5f8.2)', 'c:', a, t
  call twin(1.5)
  call twin(0.5)
  call show_d()
  call inner()
  print '(a, 4f8.2)', 'inner:', a
  do i = 1, 4
    call tally(i)
  end do
  print '(a, 3i6)', 'k:', n
  call other(3)
  print '(a, 3i6)', 'other:', n
contains
  subroutine shift(x)
    real :: x, w(4), b
    common /c/ w
    equivalence (b, w(2))
    b = b + x
    w(3) = b
  end subroutine shift
  subroutine twin(x)
    real :: x, v, u(2)
    common /d/ v
    equivalence (v, u(1))
    u(2) = x + v
    v = u(2) * 2
  end subroutine twin
  subroutine inner()
    integer :: j
    do j = 1, 2
      call shift(real(j))
    end do
  end subroutine inner
  subroutine tally(m)
    integer :: m, first, both(2), counts(3)
    common /k/ counts
    equivalence (counts(2), both(1)), (first, counts(1))
    first = first + m
    both(2) = both(1) + first
    both(1) = both(1) + 1
  end subroutine tally
  subroutine other(m)
    integer :: m, whole(2), s, r
    common /k/ s, whole
    equivalence (r, whole(2))
    r = r * m
    s = s - m
  end subroutine other
end program inline_equivalence_common

subroutine show_d()
  implicit none
  real :: pp, q
  common /d/ pp, q
  print '(a, 2f8.2)', 'd:', pp, q
end subroutine show_d
