! FORALL assignments of a CHARACTER scalar value whose length is known
! only at run time to sections of the array the value reads: each index
! value's value is kept at the target's length first.
program forall_char_run_length_sections
  implicit none
  call run(3)
  call run(5)
contains
  subroutine run(n)
    integer, intent(in) :: n
    character(len=n) :: c(4, 3), d(3, 4)
    character(len=n + 2) :: e(3)
    integer :: k, j, m(3, 4)
    do k = 1, 4
      do j = 1, 3
        c(k, j) = repeat(achar(64 + k) // achar(48 + j), n)
        d(j, k) = repeat(achar(96 + j) // achar(48 + k), n)
      end do
    end do
    e = (/ 'one-x', 'two-y', 'six-z' /)
    ! each row from the next row's first element
    forall (k = 1:3) c(k, :) = c(k + 1, 1)
    ! under a mask, the section reaching the value's element
    forall (k = 1:3, k /= 2) d(k, 1:4:2) = d(4 - k, 3)
    ! a value of another length: cut to the target's
    forall (k = 1:2) d(:, k + 2) = e(k)
    ! a substring of run-time length, padded (gfortran 12 prints stray
    ! bytes here; the expected lines were worked out by hand)
    forall (k = 1:2) c(k + 1, 2:3) = c(k, 3)(2:n - 1)
    ! under a WHERE whose statement reads what other index values write
    m = reshape((/ 1, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1 /), (/ 3, 4 /))
    forall (k = 1:3)
      where (m(:, k + 1) > 0) d(:, k) = d(4 - k, k + 1)
    end forall
    ! sections of a shape known only at run time
    forall (k = 1:2) d(k + 1, 1:n - 1) = d(k, 1)
    do k = 1, 4
      print '(3(1x,a))', c(k, :)
    end do
    do j = 1, 3
      print '(4(1x,a))', d(j, :)
    end do
  end subroutine
end program
