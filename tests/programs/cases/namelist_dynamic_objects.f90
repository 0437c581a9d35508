! Namelist groups of objects whose storage or shape is known only at run
! time: dummy arguments (a scalar, an adjustable array, an assumed-shape
! array, a CHARACTER of assumed length), an automatic array, ALLOCATABLE
! and POINTER objects, one associated with a section whose elements are
! not adjacent; each written to an internal file and read back.
program namelist_dynamic_objects
  integer, allocatable :: h(:,:)
  real, pointer :: p(:)
  integer, pointer :: q
  integer :: s, v(3), w(2, 2)
  character(len=5) :: name
  allocate (h(2, 3), p(2:4), q)
  h = reshape((/1, 2, 3, 4, 5, 6/), (/2, 3/))
  p = (/1.5, 2.5, 3.5/)
  q = 9
  call heap(h, p, q)
  print '(6i3)', h
  print '(3f5.1)', p
  print '(i3)', q
  s = 4
  v = (/7, 8, 9/)
  w = reshape((/1, 2, 3, 4/), (/2, 2/))
  name = 'abc'
  call dummies(s, v, 3, w, name)
  print '(i3)', s
  print '(3i3)', v
  print '(4i3)', w
  print '(a)', '-' // name // '-'
  call automatic(3)
  call strided
  deallocate (h, p, q)
contains
  subroutine heap(h, p, q)
    integer, allocatable :: h(:,:)
    real, pointer :: p(:)
    integer, pointer :: q
    integer, allocatable :: g(:)
    real, pointer :: r
    character(len=200) :: text(10)
    namelist /dyn/ h, p, q
    namelist /own/ g, r
    write (text, nml=dyn)
    h = 0
    p = 0
    q = 0
    read (text, nml=dyn)
    text(1) = '&dyn h(2,3)=60 p(3)=-2.5 q=11 /'
    read (text, nml=dyn)
    allocate (g(0:2), r)
    text(1) = '&own g(0)=5 g(2)=6 r=0.25 /'
    g = 0
    read (text, nml=own)
    print '(3i3,f6.2)', g, r
    deallocate (g, r)
  end subroutine
  subroutine dummies(s, v, n, w, name)
    integer :: n, s, v(n), w(:,:)
    character(len=*) :: name
    character(len=200) :: text(10)
    namelist /arg/ s, v, w, name
    write (text, nml=arg)
    s = 0
    v = 0
    w = 0
    name = ' '
    read (text, nml=arg)
    text(1) = '&arg s=5 v(2:3)=1,2 w(1,2)=30 name(2:3)="xy" /'
    read (text, nml=arg)
  end subroutine
  subroutine automatic(n)
    integer :: n
    integer :: a(n, 2)
    character(len=40) :: text(5)
    namelist /auto/ a
    a = 0
    text(1) = '&auto a(2,2)=4, a(1:3,1)=1,2,3 /'
    read (text, nml=auto)
    print '(6i3)', a
  end subroutine
  subroutine strided
    integer, target :: arr(6)
    integer, pointer :: p(:)
    character(len=40) :: text(4)
    namelist /sec/ p
    arr = (/1, 2, 3, 4, 5, 6/)
    p => arr(1:5:2)
    write (text, nml=sec)
    arr = 0
    read (text, nml=sec)
    print '(6i3)', arr
    text(1) = '&sec p(2)=40,50 /'
    read (text, nml=sec)
    print '(6i3)', arr
  end subroutine
end program
