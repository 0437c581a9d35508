! An array named constant of derived type: elements and their components.
program p
  type pt
    real :: x, y
  end type
  type(pt), parameter :: arr(2) = (/ pt(1.0, 2.0), pt(3.0, 4.0) /)
  print '(2f5.1)', arr(2)%x, arr(1)%y
end program
