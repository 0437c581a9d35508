! FORALL assignments of a CHARACTER scalar value whose length is known
! only at run time to sections with vector subscripts of the array the
! value reads: each index value's value is kept at the target's length,
! then copied into every element its section selects. Sections whose
! vector subscript is of run-time size take array values this way too.
program forall_char_run_length_vectors
  implicit none
  integer :: w(3)
  w = (/ 3, 1, 4 /)
  call run(3, w)
  call run(4, w(1:2))
contains
  subroutine run(n, iw)
    integer, intent(in) :: n, iw(:)
    character(len=n) :: c(3, 4), d(3, 4)
    character(len=n + 1) :: e(2)
    integer :: k, j, iv(2), m(3, 4)
    do k = 1, 3
      do j = 1, 4
        c(k, j) = repeat(achar(64 + k) // achar(48 + j), n)
        d(k, j) = repeat(achar(96 + k) // achar(48 + j), n)
        m(k, j) = 10 * k + j
      end do
    end do
    e = (/ 'pqrst', 'uvwxy' /)
    iv = (/ 3, 1 /)
    ! sections of constant shape
    forall (k = 1:2) c(k + 1, iv) = c(k, 2)
    ! a vector subscript of run-time size
    forall (k = 1:2) d(k + 1, iw) = d(k, 2)
    ! on the first dimension, under a mask
    forall (k = 1:4, k /= 3) c(iv, k) = c(2, 5 - k)
    ! a value of another length: cut
    forall (k = 1:2) c(iv(k), iv) = e(k)
    ! a substring of run-time length, padded (gfortran 12 prints stray
    ! bytes here; the expected lines were worked out by hand)
    forall (k = 1:2) d(iv, k + 2) = d(k, 1)(2:n - 1)
    ! under a WHERE whose statement reads what other index values write
    forall (k = 1:2)
      where (m(k + 1, iv) > 22) c(k + 1, iv) = c(k, 4)
    end forall
    ! array values into sections of a run-time-size vector subscript
    forall (k = 1:2) m(k + 1, iw) = m(k, iw)
    do k = 1, 3
      print '(4(1x,a))', c(k, :)
    end do
    do k = 1, 3
      print '(4(1x,a))', d(k, :)
    end do
    do k = 1, 3
      print '(4i3)', m(k, :)
    end do
  end subroutine
end program
