program section_actuals_complex
  implicit none
  complex :: z(6)
  complex(8) :: y(2,3)
  integer :: i, j
  do i = 1, 6
     z(i) = cmplx(i, -i)
  end do
  do j = 1, 3
    do i = 1, 2
      y(i,j) = cmplx(i, j, 8)
    end do
  end do
  call conj2(z(2:4), 3)
  print *, z
  call conj2(z(1:5:2), 3)
  print *, z
  call dbl8(y(2,:), 3)
  print *, y
end program
subroutine conj2(w, n)
  integer :: n, i
  complex :: w(n)
  do i = 1, n
    w(i) = w(i) * (0.0, 1.0) + i
  end do
end subroutine
subroutine dbl8(w, n)
  integer :: n, i
  complex(8) :: w(n)
  do i = 1, n
    w(i) = w(i) * 2 + (0d0, 1d0)
  end do
end subroutine
