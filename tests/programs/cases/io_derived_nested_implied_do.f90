! Derived types, their array components and arrays of them in list-directed
! and formatted READ and WRITE, through nested implied-DO lists and sections.
program io_derived_nested_implied_do
  implicit none
  type inner
    integer :: v(2)
    character(len=4) :: tag
  end type
  type outer
    real :: r
    type(inner) :: in(2)
  end type
  type cell
    character(len=2) :: tag(2)
    integer :: n(3)
    complex :: z
  end type
  type(outer) :: o(2)
  type(cell) :: g(2)
  integer :: a(2,3), b(2,2,2), i, j, k, n
  character(len=40) :: line
  read (*, *) o
  write (*, '(2(f5.1,2(2i3,1x,a4)))') o
  write (*, *) o(2)%in(1)
  write (*, '(8i3)') ((o(i)%in(j)%v, j = 1, 2), i = 1, 2)
  write (*, '(4i3)') o%in(2)%v(1), o(1)%in%v(2)
  read (*, '(2a2,3i2,2f4.1)') g
  write (*, '(2(1x,a),3i3,2f5.1)') g
  write (*, '(a,"|",a,"|",i0)') (g(i)%tag, g(i)%n(2), i = 2, 1, -1)
  write (*, '(4i3)') (g(i)%n(1:3:2), i = 1, 2)
  read (*, *) (a(i,:), i = 1, 2)
  write (*, '(3i3)') ((a(i,j), i = 1, 2), j = 1, 3)
  read (*, *) n, (a(1,j), j = 1, n)
  write (*, '(3i3)') a(1,:)
  read (*, *) (((b(i,j,k), k = 1, 2), j = 1, 2), i = 1, 2)
  write (*, '(8i3)') b
  write (*, '(2i3)') (((b(i,j,k), i = 1, 2), j = 2, 1, -1), k = 1, 2)
  write (*, '(3(i0,1x))') (b(1,j,:), j = 1, 2)
  n = 0
  write (line, '(4(i2,:,"-"))') (i, i = 1, n)
  write (*, '("[",a,"]")') trim(line)
  write (*, '(i3,2(i3,:),"never")') 1, 2
end program
