! Image processing on a POINTER component: WHERE with ELSEWHERE chains and
! an elemental function, FORALL with a mask, a recursive flood fill in an
! internal procedure using the host's dummies, reductions with DIM and MASK.
module imaging
  implicit none
  private
  public :: threshold, blur_rows, label_regions, render, clamp, image_t, new_image
  type image_t
    integer :: nx = 0, ny = 0
    real, pointer :: px(:,:) => null()
    character(len=12) :: title = 'untitled'
  end type image_t
contains
  function new_image(nx, ny, title) result(im)
    integer, intent(in) :: nx, ny
    character(len=*), intent(in), optional :: title
    type(image_t) :: im
    integer :: i, j
    im%nx = nx; im%ny = ny
    allocate (im%px(nx, ny))
    forall (i = 1:nx, j = 1:ny) im%px(i, j) = real(mod(i * 7 + j * 13, 10)) / 2.0
    if (present(title)) im%title = title
  end function new_image

  elemental real function clamp(x, lo, hi)
    real, intent(in) :: x, lo, hi
    clamp = max(lo, min(hi, x))
  end function clamp

  subroutine threshold(im, t)
    type(image_t), intent(inout) :: im
    real, intent(in) :: t
    where (im%px > t + 1.0)
      im%px = 9.0
    elsewhere (im%px > t)
      im%px = clamp(im%px * 2.0, 0.0, 8.0)
    elsewhere (im%px < 0.5)
      im%px = -1.0
    elsewhere
      im%px = 0.0
    end where
  end subroutine threshold

  subroutine blur_rows(a)
    real, intent(inout) :: a(:,:)
    real :: b(size(a,1), size(a,2))
    integer :: i, n
    n = size(a, 1)
    b = a
    forall (i = 2:n-1)
      b(i, :) = (a(i-1, :) + a(i, :) + a(i+1, :)) / 3.0
    end forall
    forall (i = 1:n, any(a(i, :) < 0.0))
      b(i, :) = merge(0.0, b(i, :), a(i, :) < 0.0)
    end forall
    a = b
  end subroutine blur_rows

  subroutine label_regions(mask, labels, nregions)
    logical, intent(in) :: mask(:,:)
    integer, intent(out) :: labels(:,:)
    integer, intent(out) :: nregions
    integer :: i, j
    labels = 0
    nregions = 0
    do j = 1, size(mask, 2)
      do i = 1, size(mask, 1)
        if (mask(i, j) .and. labels(i, j) == 0) then
          nregions = nregions + 1
          call flood(i, j)
        end if
      end do
    end do
  contains
    recursive subroutine flood(x, y)
      integer, intent(in) :: x, y
      if (x < 1 .or. y < 1 .or. x > size(mask, 1) .or. y > size(mask, 2)) return
      if (.not. mask(x, y) .or. labels(x, y) /= 0) return
      labels(x, y) = nregions
      call flood(x + 1, y); call flood(x - 1, y)
      call flood(x, y + 1); call flood(x, y - 1)
    end subroutine flood
  end subroutine label_regions

  subroutine render(im, chars)
    type(image_t), intent(in) :: im
    character(len=*), intent(in) :: chars
    character(len=im%nx) :: row
    integer :: i, j, k
    write (*, '(A," (",I0,"x",I0,")")') trim(im%title), im%nx, im%ny
    do j = 1, im%ny
      do i = 1, im%nx
        k = 1 + int(clamp(im%px(i, j) + 1.0, 0.0, real(len(chars) - 1)))
        row(i:i) = chars(k:k)
      end do
      write (*, '(2X,A)') row
    end do
  end subroutine render
end module imaging

program image_demo
  use imaging
  implicit none
  type(image_t) :: im
  integer :: labels(12, 6), n, j
  logical :: m(12, 6)
  im = new_image(12, 6, title='noise')
  call render(im, ' .:-=+*#%@X')
  write (*, '(A,F7.2,A,F5.2)') 'mean ', sum(im%px) / size(im%px), ' max ', maxval(im%px)
  call threshold(im, 2.0)
  call render(im, ' .:-=+*#%@X')
  call blur_rows(im%px)
  call render(im, ' .:-=+*#%@X')
  m = im%px > 2.0
  call label_regions(m, labels, n)
  write (*, '(A,I0)') 'regions: ', n
  do j = 1, 6
    write (*, '(12I3)') labels(:, j)
  end do
  write (*, '(6I3)') count(labels > 0, dim=1)
  write (*, '(12I3)') maxval(labels, dim=2)
  write (*, '(2I3)') maxloc(im%px), minloc(im%px, mask=im%px > 0.0)
  deallocate (im%px)
end program image_demo
