! An outer loop's array statements in front of an inner loop get a nest of
! their own (-Kloop) where the dependences allow it; each prints a checksum
! that must not change.
program loop_distribution
  implicit none
  integer :: i, j, k, m
  real :: a(0:11,0:11), b(10,10,10), c(10,10), t
  ! Three loops: the statements move to a nest of their own.
  a = 1.0
  b = 0.0
  do i = 1, 10
    do j = 1, 10
      a(i,j) = real(i - j)
      do k = 1, 10
        b(k,j,i) = a(i,j) + real(k)
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'three loops', check2(a), check3(b)
  ! Four loops: kept as written.
  a = 1.0
  b = 0.0
  do m = 1, 2
    do i = 1, 10
      do j = 1, 10
        a(i,j) = a(i,j) + real(i * m)
        do k = 1, 10
          b(k,j,i) = b(k,j,i) + a(i,j) * real(k)
        end do
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'four loops', check2(a), check3(b)
  ! The inner loop reads an element the statements write later: kept.
  a = 1.0
  b = 0.0
  do i = 1, 10
    do j = 1, 10
      a(i,j) = real(i + 2 * j)
      do k = 1, 10
        b(k,j,i) = a(i,j+1) * real(k)
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'read ahead', check2(a), check3(b)
  ! The inner loop reads an element the statements wrote before: split.
  a = 1.0
  b = 0.0
  do i = 1, 10
    do j = 1, 10
      a(i,j) = real(3 * i - j)
      do k = 1, 10
        b(k,j,i) = a(i,j-1) - real(k)
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'read behind', check2(a), check3(b)
  ! The statements read what the inner loop wrote before: kept.
  a = 1.0
  c = 0.0
  do i = 1, 10
    do j = 1, 10
      c(i,j) = a(i,j-1)
      do k = 1, 10
        a(i,j) = real(i * j + k)
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'inner writes', check2(a), nint(sum(c))
  ! The statements read a scalar the inner loop sets: kept.
  a = 1.0
  b = 0.0
  t = 0.0
  do i = 1, 10
    do j = 1, 10
      a(i,j) = t
      do k = 1, 10
        t = t + 1.0
        b(k,j,i) = t
      end do
    end do
  end do
  print '(a, 2(1x, i0))', 'scalar', check2(a), check3(b)
  ! Two loops: the outer loop's statement goes first.
  a = 1.0
  c = 0.0
  do j = 1, 10
    a(j,1) = real(j * j)
    do k = 1, 10
      c(k,j) = a(j,1) + a(j-1,1) + real(k)
    end do
  end do
  print '(a, 2(1x, i0))', 'two loops', check2(a), nint(sum(c))
contains
  integer function check2(x)
    real, intent(in) :: x(0:11,0:11)
    integer :: p, q
    check2 = 0
    do q = 0, 11
      do p = 0, 11
        check2 = check2 + nint(x(p,q)) * (mod(p + 3 * q, 11) + 1)
      end do
    end do
  end function
  integer function check3(x)
    real, intent(in) :: x(10,10,10)
    integer :: p, q, r
    check3 = 0
    do r = 1, 10
      do q = 1, 10
        do p = 1, 10
          check3 = check3 + nint(x(p,q,r)) * (mod(p + 2 * q + 5 * r, 13) + 1)
        end do
      end do
    end do
  end function
end program
