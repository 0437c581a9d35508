! Chains of three and more neighbouring array statements of one shape:
! whether a statement joins the loop of those before it depends on its
! elements' dependences with every statement of that loop, not only the
! last; each chain prints what its statements, run one after the other,
! give.
program array_fusion_chains
  implicit none
  integer, parameter :: n = 8
  real :: a(n+2), b(n+2), c(n+2), d(n+2), e(n+2)
  real :: m(5,4), p(5,4), w(6,0:24)
  real :: s
  integer :: i, j
  call reset
  ! the third reads ahead in what the first wrote: backwards serves all
  a(1:n) = b(1:n) + 1.0
  c(1:n) = a(1:n) * 2.0
  d(1:n) = a(2:n+1) + c(1:n)
  call show('ahead of first', d)
  call reset
  ! the second reads behind (forwards), the third ahead (backwards)
  a(2:n+1) = b(2:n+1) + 1.0
  c(2:n+1) = a(1:n)
  d(2:n+1) = a(3:n+2) + c(2:n+1)
  call show('behind then ahead c', c)
  call show('behind then ahead d', d)
  call reset
  ! the third writes what the first still reads further on
  a(1:n) = b(2:n+1) + 1.0
  c(1:n) = a(1:n) + 1.0
  b(1:n) = c(1:n) * 0.5
  call show('anti a', a)
  call show('anti b', b)
  call reset
  ! the fourth reads behind what the second wrote, the second reads
  ! what the first wrote in the same element
  a(2:n+1) = b(2:n+1) * 3.0
  c(2:n+1) = a(2:n+1) - 1.0
  d(2:n+1) = b(2:n+1) + 2.0
  e(2:n+1) = c(1:n) + d(2:n+1)
  call show('four c', c)
  call show('four e', e)
  call reset
  ! a statement that overlaps itself between two that fuse
  a(1:n) = b(1:n) + 1.0
  a(2:n+1) = a(1:n)
  c(1:n) = a(1:n) + b(1:n)
  call show('self overlap a', a)
  call show('self overlap c', c)
  call reset
  ! a reversed section in the middle of a chain
  a(1:n) = b(1:n) + 1.0
  c(1:n) = a(n:1:-1)
  d(1:n) = c(1:n) + a(1:n)
  call show('reversed c', c)
  call show('reversed d', d)
  call reset
  ! scalars between: one only the last reads, one reading what the first
  ! wrote
  a(1:n) = b(1:n) + 1.0
  s = 4.0
  c(1:n) = a(1:n) + s
  s = a(3)
  d(1:n) = c(1:n) * s
  call show('scalars c', c)
  call show('scalars d', d)
  call reset
  ! the first statement's array written again by the third, read by the
  ! second one element ahead
  a(1:n) = b(1:n)
  c(1:n) = a(2:n+1) + 1.0
  a(1:n) = c(1:n) * 2.0
  call show('rewrite a', a)
  call show('rewrite c', c)
  ! rank 2: a chain whose third statement reads the column before
  m = reshape((/ (real(i), i = 1, 20) /), (/ 5, 4 /))
  p = 0.0
  m(:, 2:4) = m(:, 2:4) + 100.0
  p(:, 2:4) = m(:, 2:4) * 2.0
  m(:, 2:4) = p(:, 1:3) + m(:, 2:4)
  print '(5f8.1)', m
  print '(5f8.1)', p
  ! a long chain, each column from the one before: one loop
  w(:, 0) = 1.0
  w(:, 1) = w(:, 0) * 2.0 + 1.0
  w(:, 2) = w(:, 1) * 2.0 + 2.0
  w(:, 3) = w(:, 2) * 2.0 + 3.0
  w(:, 4) = w(:, 3) * 2.0 + 4.0
  w(:, 5) = w(:, 4) * 2.0 + 5.0
  w(:, 6) = w(:, 5) * 2.0 + 6.0
  w(:, 7) = w(:, 6) * 2.0 + 7.0
  w(:, 8) = w(:, 7) * 2.0 + 8.0
  w(:, 9) = w(:, 8) * 2.0 + 9.0
  w(:, 10) = w(:, 9) * 2.0 + 10.0
  w(:, 11) = w(:, 10) * 2.0 + 11.0
  w(:, 12) = w(:, 11) * 2.0 + 12.0
  w(:, 13) = w(:, 12) * 2.0 + 13.0
  w(:, 14) = w(:, 13) * 2.0 + 14.0
  w(:, 15) = w(:, 14) * 2.0 + 15.0
  w(:, 16) = w(:, 15) * 2.0 + 16.0
  w(:, 17) = w(:, 16) * 2.0 + 17.0
  w(:, 18) = w(:, 17) * 2.0 + 18.0
  w(:, 19) = w(:, 18) * 2.0 + 19.0
  w(:, 20) = w(:, 19) * 2.0 + 20.0
  w(:, 21) = w(:, 20) * 2.0 + 21.0
  w(:, 22) = w(:, 21) * 2.0 + 22.0
  w(:, 23) = w(:, 22) * 2.0 + 23.0
  w(:, 24) = w(:, 23) * 2.0 + 24.0
  print '(6es13.5)', w(:, 20:24)
  ! run-time extents in a subroutine, both directions
  call reset
  call chain(a, b, c, n)
  call show('dummies a', a)
  call show('dummies b', b)
  call show('dummies c', c)
  call reset
  call chain(a, b, c, 1)
  call show('one a', a)
  call reset
  call chain(a, b, c, 0)
  call show('none a', a)
contains
  subroutine reset
    do j = 1, n + 2
      a(j) = j
      b(j) = 10.0 * j
      c(j) = -j
      d(j) = 0.5 * j
      e(j) = 0.0
    end do
  end subroutine
  subroutine show(what, x)
    character(*), intent(in) :: what
    real, intent(in) :: x(:)
    print '(a)', what
    print '(10f8.2)', x
  end subroutine
end program

subroutine chain(a, b, c, k)
  integer k
  real a(k+2), b(k+2), c(k+2)
  a(2:k+1) = b(2:k+1) + a(2:k+1)
  b(2:k+1) = a(3:k+2) * 2.0
  c(2:k+1) = b(2:k+1) + a(1:k)
  a(2:k+1) = c(2:k+1) - b(1:k)
end subroutine
