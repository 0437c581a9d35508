! An OPTIONAL assumed-shape dummy passed on, present and absent, to
! another OPTIONAL assumed-shape dummy and to an explicit-shape one.
subroutine as2(b)
  integer, dimension(:), optional :: b
  print *, present(b)
  if (present(b)) print *, b
end subroutine

subroutine as3(c)
  integer, dimension(3), optional :: c
  print *, present(c)
  if (present(c)) print *, c
end subroutine

subroutine as1(a)
  integer, dimension(:), optional :: a
  interface
    subroutine as2(b)
      integer, dimension(:), optional :: b
    end subroutine
    subroutine as3(c)
      integer, dimension(3), optional :: c
    end subroutine
  end interface
  call as2(a)
  call as3(a)
end subroutine

subroutine rank2(m)
  real, dimension(:, :), optional :: m
  if (present(m)) then
    print *, m(2, 3), m(1, 4)
  else
    print *, "no matrix"
  end if
end subroutine

subroutine pass2(m)
  real, dimension(:, :), optional :: m
  interface
    subroutine rank2(m)
      real, dimension(:, :), optional :: m
    end subroutine
  end interface
  call rank2(m)
end subroutine

program p
  interface
    subroutine as1(a)
      integer, dimension(:), optional :: a
    end subroutine
    subroutine pass2(m)
      real, dimension(:, :), optional :: m
    end subroutine
  end interface
  integer :: v(3) = (/ 4, 5, 6 /)
  real :: w(2, 4)
  integer :: k
  do k = 1, 8
    w(mod(k - 1, 2) + 1, (k + 1) / 2) = real(k)
  end do
  call as1()
  call as1(v)
  call pass2()
  call pass2(w)
end program
