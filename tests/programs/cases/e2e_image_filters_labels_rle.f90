module image_ops
  implicit none
  integer, parameter :: i2 = selected_int_kind(4), i8 = selected_int_kind(15)
contains
  subroutine make_image(a)
    integer, intent(out) :: a(:,:)
    integer :: i, j, nx, ny
    nx = size(a,1); ny = size(a,2)
    do j = 1, ny
      do i = 1, nx
        a(i,j) = mod(i*i + 3*j*j + 7*i*j, 97) + 80 * merge(1, 0, (i-12)**2 + (j-9)**2 < 30) &
                 + 60 * merge(1, 0, i > 20 .and. j > 14 .and. j < 18)
      end do
    end do
  end subroutine make_image

  subroutine box_blur(a, b, r)
    integer, intent(in) :: a(:,:), r
    integer, intent(out) :: b(:,:)
    integer :: i, j, di, dj, s, n, nx, ny
    nx = size(a,1); ny = size(a,2)
    do j = 1, ny
      do i = 1, nx
        s = 0; n = 0
        do dj = max(1, j-r), min(ny, j+r)
          do di = max(1, i-r), min(nx, i+r)
            s = s + a(di,dj); n = n + 1
          end do
        end do
        b(i,j) = (s + n/2) / n
      end do
    end do
  end subroutine box_blur

  subroutine median3(a, b)
    integer, intent(in) :: a(:,:)
    integer, intent(out) :: b(:,:)
    integer :: w(9), i, j, k, m, t, nx, ny
    nx = size(a,1); ny = size(a,2)
    b = a
    do j = 2, ny - 1
      do i = 2, nx - 1
        w = reshape(a(i-1:i+1, j-1:j+1), (/ 9 /))
        do k = 2, 9
          t = w(k)
          m = k - 1
          do while (m >= 1)
            if (w(m) <= t) exit
            w(m+1) = w(m)
            m = m - 1
          end do
          w(m+1) = t
        end do
        b(i,j) = w(5)
      end do
    end do
  end subroutine median3

  subroutine equalize(a, levels)
    integer, intent(inout) :: a(:,:)
    integer, intent(in) :: levels
    integer :: hist(0:255), cdf(0:255), k, cmin, total, j
    hist = 0
    do k = 0, 255
      hist(k) = count(a == k)
    end do
    cdf(0) = hist(0)
    do k = 1, 255
      cdf(k) = cdf(k-1) + hist(k)
    end do
    total = size(a)
    cmin = minval(cdf, mask=cdf > 0)
    do j = 1, size(a,2)
      where (a(:,j) >= 0 .and. a(:,j) <= 255)
        a(:,j) = ((cdf(a(:,j)) - cmin) * (levels - 1) + (total - cmin)/2) / max(total - cmin, 1)
      end where
    end do
  end subroutine equalize

  integer function find(parent, x) result(r)
    integer, intent(inout) :: parent(:)
    integer, intent(in) :: x
    integer :: y, t
    r = x
    do while (parent(r) /= r)
      r = parent(r)
    end do
    y = x
    do while (parent(y) /= r)
      t = parent(y)
      parent(y) = r
      y = t
    end do
  end function find

  subroutine label(mask, lab, nlab)
    logical, intent(in) :: mask(:,:)
    integer, intent(out) :: lab(:,:), nlab
    integer :: parent(size(mask)), i, j, nx, ny, next, a, b, k
    integer :: remap(size(mask))
    nx = size(mask,1); ny = size(mask,2)
    lab = 0
    next = 0
    do j = 1, ny
      do i = 1, nx
        if (.not. mask(i,j)) cycle
        a = 0; b = 0
        if (i > 1) a = lab(i-1,j)
        if (j > 1) b = lab(i,j-1)
        if (a == 0 .and. b == 0) then
          next = next + 1
          parent(next) = next
          lab(i,j) = next
        else if (a /= 0 .and. b /= 0) then
          lab(i,j) = min(a, b)
          a = find(parent, a); b = find(parent, b)
          if (a /= b) parent(max(a,b)) = min(a,b)
        else
          lab(i,j) = max(a, b)
        end if
      end do
    end do
    remap = 0
    nlab = 0
    do k = 1, next
      if (find(parent, k) == k) then
        nlab = nlab + 1
        remap(k) = nlab
      end if
    end do
    do j = 1, ny
      do i = 1, nx
        if (lab(i,j) > 0) lab(i,j) = remap(find(parent, lab(i,j)))
      end do
    end do
  end subroutine label

  subroutine rle(row, runs, nrun)
    integer, intent(in) :: row(:)
    integer, intent(out) :: runs(2, size(row)), nrun
    integer :: i
    nrun = 0
    do i = 1, size(row)
      if (nrun > 0) then
        if (runs(1, nrun) == row(i)) then
          runs(2, nrun) = runs(2, nrun) + 1
          cycle
        end if
      end if
      nrun = nrun + 1
      runs(:, nrun) = (/ row(i), 1 /)
    end do
  end subroutine rle

  integer(i8) function checksum(a)
    integer, intent(in) :: a(:,:)
    integer :: i, j
    checksum = 0
    do j = size(a,2), 1, -1
      do i = size(a,1), 1, -2
        checksum = mod(checksum * 31_i8 + a(i,j) + 7_i8 * i, 1000000007_i8)
      end do
    end do
  end function checksum
end module image_ops

program image_pipeline
  use image_ops
  implicit none
  integer, parameter :: nx = 28, ny = 20
  integer :: img(nx, ny), blur(nx, ny), med(nx, ny), lab(nx, ny), nlab, k
  integer :: runs(2, nx), nrun, i, j
  integer(i2) :: small(nx, ny)
  integer :: sizes(50)
  character(len=nx) :: line
  character(len=*), parameter :: shades = ' .:-=+*#%@'

  call make_image(img)
  write(*,'(a,i0,a,i0,a,i0)') 'min ', minval(img), ' max ', maxval(img), ' sum ', sum(img)
  write(*,'(a,i0)') 'checksum raw ', checksum(img)
  call box_blur(img, blur, 1)
  write(*,'(a,i0)') 'checksum blur ', checksum(blur)
  call median3(img, med)
  write(*,'(a,i0)') 'checksum median ', checksum(med)
  call equalize(med, 10)
  write(*,'(a,10i4)') 'levels:', (count(med == k), k = 0, 9)
  do j = ny, 1, -2
    do i = 1, nx
      line(i:i) = shades(med(i,j)+1:med(i,j)+1)
    end do
    write(*,'(2x,a)') line
  end do
  call label(blur > 100, lab, nlab)
  write(*,'(a,i0)') 'components: ', nlab
  sizes = 0
  do k = 1, nlab
    sizes(k) = count(lab == k)
  end do
  write(*,'(a,20i4)') 'sizes:', sizes(1:nlab)
  write(*,'(a,i0,a,2i4)') 'largest ', maxloc(sizes(1:nlab), dim=1), ' at ', &
       maxloc(merge(1, 0, lab == maxloc(sizes(1:nlab), dim=1)))
  do j = 8, 10
    call rle(merge(1, 0, blur(:,j) > 100), runs, nrun)
    write(*,'(a,i3,a,20(i2,"x",i2,1x))') 'row', j, ':', (runs(1,k), runs(2,k), k = 1, nrun)
  end do
  small = int(img - 100, i2)
  write(*,'(a,i0,a,i0)') 'int2 sum ', sum(int(small)), ' negatives ', count(small < 0_i2)
  small(::3, ::2) = -small(::3, ::2)
  write(*,'(a,i0)') 'flipped sum ', sum(int(small))
  write(*,'(a,i0)') 'transposed checksum ', checksum(transpose(img(nx:1:-1, :)))
end program image_pipeline
