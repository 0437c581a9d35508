! Local arrays of 512 bytes and more live in uninitialised static storage
! (.bss), next to initialised data; a product of two 120x120 matrices.
program large_arrays
  implicit none
  integer, parameter :: n = 120
  real(8) :: a(n,n), b(n,n), c(n,n), t
  integer :: i, j, k
  character(len=6) :: tag = 'matrix'
  do j = 1, n
    do i = 1, n
      a(i,j) = dble(i + j) / n
      b(i,j) = dble(i - j) / n
    end do
  end do
  do j = 1, n
    do i = 1, n
      t = 0
      do k = 1, n
        t = t + a(i,k) * b(k,j)
      end do
      c(i,j) = t
    end do
  end do
  write (*, '(A, 3F14.6)') tag, c(1,1), c(n,n), c(17,93)
  call histogram()
end program large_arrays

subroutine histogram()
  implicit none
  integer :: counts(0:199), i, k
  do i = 0, 199
    counts(i) = 0
  end do
  do i = 1, 10000
    k = mod(i * 7919, 200)
    counts(k) = counts(k) + 1
  end do
  write (*, '(5I6)') counts(0), counts(1), counts(99), counts(199), sum_of(counts)
contains
  integer function sum_of(v)
    integer, intent(in) :: v(0:199)
    integer :: m
    sum_of = 0
    do m = 0, 199
      sum_of = sum_of + v(m)
    end do
  end function sum_of
end subroutine histogram
